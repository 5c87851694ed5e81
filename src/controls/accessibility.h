// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (screen readers through AT-SPI) is told of the
// control layer beyond Qt's own accessible interfaces: a form's radio buttons
// appear as one group (a "panel" with a name) holding them, while on screen
// they stay where they are, directly on the form; a form's announcement is a
// notification that nothing on the screen shows.
#pragma once

// Adds our interfaces to Qt's; TApplication calls it before it makes a form.
// Calling it again changes nothing.
void InstallAccessibleInterfaces();

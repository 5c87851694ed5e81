// SPDX-License-Identifier: GPL-3.0-or-later
// An application object whose error box records what it would show.
#pragma once

#include "controls/application.h"

#include <QString>
#include <vector>

class RecordingApplication : public TApplication {
public:
    struct Box {
        QString caption;
        QString text;
    };
    std::vector<Box> boxes;

protected:
    void ShowErrorBox(const QString& caption, const QString& text) override {
        boxes.push_back({caption, text});
    }
};

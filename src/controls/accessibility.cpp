// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/accessibility.h"

#include "controls/announcement.h"
#include "controls/form_canvas.h"
#include "controls/radio_button.h"
#include "controls/radio_group.h"
#include "controls/user_input_blocker.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <vector>

namespace {

// Presents the form's controls to assistive technology as a tree: a surface holds its widgets, a
// radio group and an announcement, and the group holds its buttons. Once
// InstallAccessibleInterfaces has run, Qt calls ControlsFactory, which picks the interface class
// by the object's class name. The interfaces keep no lists of their own but ask the live objects
// on each call, and reach one another through InterfaceOf. Links down and up must agree: what a
// parent lists as a child has to name that parent.
QAccessibleInterface* InterfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A surface whose radio buttons are presented inside their group: its other
// child widgets come in their order, the group in the place of its first
// button, and its announcement last.
class SurfaceInterface : public QAccessibleWidget {
public:
    explicit SurfaceInterface(QWidget* surface)
        : QAccessibleWidget(surface) {}

    // The list is rebuilt for each call, so the count and the indexes follow widgets that come and
    // go.
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* wanted) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Comparing pointers works because Qt caches one interface per object and returns the
            // same one for each query.
            if (children[i] == wanted) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    // Turns the surface's direct children into the presented order. A label, two radio buttons of
    // one group and a push button, in that order, give label, group, push button; the radio
    // buttons appear only as children of the group.
    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> children;
        bool groupAdded = false;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            // The group and the announcement are children too but no widgets, so they drop out
            // here and are added separately. A child that is a window of its own is not part of
            // this surface.
            if (control == nullptr || control->isWindow()) {
                continue;
            }
            auto* button = qobject_cast<QAbstractButton*>(control);
            // Only a group that belongs to this surface replaces its buttons. A button without
            // such a group is listed itself, like any other widget.
            if (auto* group =
                    button == nullptr ? nullptr : qobject_cast<RadioGroup*>(button->group());
                group != nullptr && group->parent() == widget()) {
                // The first button of the group puts it in the list; the later ones are passed
                // over, or the group would appear once per button.
                if (!groupAdded) {
                    children.push_back(InterfaceOf(group));
                    groupAdded = true;
                }
                continue;
            }
            if (QAccessibleInterface* face = InterfaceOf(control)) {
                children.push_back(face);
            }
        }
        // Direct children only, so that an announcement deeper in the tree is not taken for this
        // surface's own.
        if (auto* announcement =
                widget()->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly)) {
            children.push_back(InterfaceOf(announcement));
        }
        return children;
    }
};

// An object without a widget of its own that belongs to a surface: its parent,
// in whose window it lies.
template <class Object> class SurfaceObjectInterface : public QAccessibleObject {
public:
    explicit SurfaceObjectInterface(Object* object)
        : QAccessibleObject(object) {}

    // The object's QObject parent is the surface, which is how the link up meets the surface's
    // list of children.
    QAccessibleInterface* parent() const override { return InterfaceOf(Owned()->parent()); }
    QWindow* window() const override {
        QAccessibleInterface* surface = parent();
        return surface == nullptr ? nullptr : surface->window();
    }

protected:
    // The constructor accepts nothing but an Object, so the cast needs no check.
    Object* Owned() const { return static_cast<Object*>(object()); }
};

// The group itself: no widget of its own, its place the union of its buttons.
class RadioGroupInterface : public SurfaceObjectInterface<RadioGroup> {
public:
    using SurfaceObjectInterface::SurfaceObjectInterface;

    int childCount() const override { return static_cast<int>(Group()->buttons().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAbstractButton*> buttons = Group()->buttons();
        return index >= 0 && index < buttons.size() ? InterfaceOf(buttons.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* wanted) const override {
        // Checked first because the object behind the interface is read below. An interface of
        // something other than a button casts to null, which is not in the list and gives -1 as
        // well.
        if (wanted == nullptr) {
            return -1;
        }
        return static_cast<int>(
            Group()->buttons().indexOf(qobject_cast<QAbstractButton*>(wanted->object())));
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Group()->AccessibleName() : QString();
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Name) {
            Group()->SetAccessibleName(text);
        }
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    // The group counts as invisible until one of its buttons is visible, so a group without
    // buttons is invisible.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        for (QAbstractButton* button : Group()->buttons()) {
            if (button->isVisible()) {
                state.invisible = false;
            }
        }
        return state;
    }
    // Starts from an empty rectangle, which leaves the first button's unchanged when united with
    // it. Buttons at (8, 8) of 100 by 20 and at (8, 32) of 120 by 20 give (8, 8) of 120 by 44.
    QRect rect() const override {
        QRect united;
        for (QAbstractButton* button : Group()->buttons()) {
            if (QAccessibleInterface* face = InterfaceOf(button)) {
                united |= face->rect();
            }
        }
        return united;
    }

private:
    RadioGroup* Group() const { return Owned(); }
};

// The surface's announcement: a notification named by what it says, with no
// place on the screen, in view only once it has said something.
class AnnouncementInterface : public SurfaceObjectInterface<Announcement> {
public:
    using SurfaceObjectInterface::SurfaceObjectInterface;

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Notice()->Text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Asked anew each time, so the state follows the announcement without being told of a
        // change.
        state.invisible = !Notice()->Showing();
        return state;
    }
    QRect rect() const override { return {}; }

private:
    Announcement* Notice() const { return Owned(); }
};

// A radio button as Qt presents one (name, checked state, toggle action), but
// whose parent is its group.
class RadioButtonInterface : public QAccessibleWidget {
public:
    explicit RadioButtonInterface(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    // The counterpart of RadioGroupInterface::child. Without it a reader going up from a button
    // would land on the surface, which does not list the button. A button outside a RadioGroup
    // keeps its usual parent.
    QAccessibleInterface* parent() const override {
        if (auto* group = qobject_cast<RadioGroup*>(Button()->group())) {
            return InterfaceOf(group);
        }
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the widget wins; only without one is the caption used, freed
        // of its mnemonic mark.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return WithoutMnemonic(Button()->text());
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        // The base class knows the general widget states such as focus and enabled; what makes
        // this a button is added on top.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }
    // The toggle action is offered only while the button is enabled, ahead of the actions every
    // widget has. doAction checks again, since the button may have been disabled in between.
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << QAccessibleActionInterface::toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // An action of assistive technology acts as a click would: never during a run.
        if (!widget()->isEnabled() || UserInputBlocker::Active()) {
            return;
        }
        if (action == QAccessibleActionInterface::toggleAction() ||
            action == QAccessibleActionInterface::pressAction()) {
            // Shows the button pressed and releases it a moment later from a timer, so the click
            // has not happened yet when this returns.
            Button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    // "&&" stands for "&"; a single "&" marks the mnemonic and is not spoken.
    static QString WithoutMnemonic(const QString& text) {
        QString plain;
        // "A&&B &C" becomes "A&B C". A single "&" at the very end is dropped, and the bounds check
        // keeps the look ahead inside the text.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                    plain += QLatin1Char('&');
                    // Steps over the second "&" of the pair, which would otherwise be read as a
                    // mark of its own.
                    ++i;
                }
                continue;
            }
            plain += text.at(i);
        }
        return plain;
    }
};

// Qt asks with the name of the object's class and then with those of its base classes until a
// factory answers, so subclasses are served too. The matching name is what justifies each
// static_cast. Qt takes ownership of the interface returned.
QAccessibleInterface* ControlsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(FormCanvas::staticMetaObject.className())) {
        return new SurfaceInterface(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String(TRadioButton::staticMetaObject.className())) {
        return new RadioButtonInterface(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String(RadioGroup::staticMetaObject.className())) {
        return new RadioGroupInterface(static_cast<RadioGroup*>(object));
    }
    if (className == QLatin1String(Announcement::staticMetaObject.className())) {
        return new AnnouncementInterface(static_cast<Announcement*>(object));
    }
    // Null means that the class is not handled here, and Qt goes on to its other factories.
    return nullptr;
}

} // namespace

// Has to run before these objects are first queried, because Qt keeps the interface it first made
// for an object.
void InstallAccessibleInterfaces() {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(&ControlsFactory);
}

// A single-line edit. It keeps the arrow keys for itself.
#pragma once

#include "controls/notify_event.h"

#include <QLineEdit>

class TForm;

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(TForm& owner);

    TNotifyEvent OnEnter;

    void SetBounds(int left, int top, int width, int height) {
        setGeometry(left, top, width, height);
    }
    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
};

// A caption at a fixed place; takes no focus.
#pragma once

#include <QLabel>

class TForm;

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(TForm& owner);

    void SetBounds(int left, int top, int width, int height) {
        setGeometry(left, top, width, height);
    }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
};

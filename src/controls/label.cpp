#include "controls/label.h"

#include "controls/form.h"

TLabel::TLabel(TForm& owner)
    : QLabel(owner.Canvas()) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit* edit, int characters) : QValidator(edit), edit_(edit), limit_(characters)
    {
        shown_ = edit->text().size();
        // The length before each change: the validator runs before the edit
        // reports the change.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        // A text set by the program leaves the edit unmodified; only what the
        // user adds beyond the limit is refused.
        if (input.size() > limit_ && input.size() > shown_ && edit_->isModified())
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    int limit_;
    qsizetype shown_ = 0;
};

} // namespace

void LimitTyping(QLineEdit* edit, int characters)
{
    if (edit == nullptr)
        return;
    edit->setMaxLength(32767);
    edit->setValidator(new TypingLimitValidator(edit, characters));
}

#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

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

    State validate(QString& input, int& cursor) const override
    {
        // A text set by the program leaves the edit unmodified; only what the
        // user adds beyond the limit is cut: the end of the inserted text,
        // which ends at the cursor. Nothing left to insert refuses the key.
        const qsizetype room = std::max<qsizetype>(limit_, shown_);
        const qsizetype excess = input.size() - room;
        if (excess <= 0 || input.size() <= shown_ || !edit_->isModified())
            return Acceptable;
        const qsizetype inserted = input.size() - shown_;
        if (excess >= inserted || cursor < excess)
            return Invalid;
        input.remove(cursor - excess, excess);
        cursor -= static_cast<int>(excess);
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

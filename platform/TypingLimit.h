#pragma once
// A limit on what the user types into a line edit, as the platform's edit
// limit works: typing and pasting stop at the limit, while a text that the
// program puts into the edit is kept whole however long it is, and the user
// may still shorten it. (QLineEdit's own maximum length cuts such a text.)
class QLineEdit;

void LimitTyping(QLineEdit* edit, int characters);

#pragma once
// Dates typed as a clerk types them: a click in a date edit chooses the part under the mouse (the
// day, the month or the year), as Tab or a double click does, so that the digits typed next take
// its place. Without it a click only puts the cursor inside a full part, where the edit refuses
// every digit. A digit typed with the cursor at the start of a part (after Home, or after a
// separator) likewise takes that part's place.
class QCoreApplication;

namespace ui {

// Gives every date and time edit of the application that click and those digits.
void instalaCliqueEmData(QCoreApplication* aplicacao);

} // namespace ui

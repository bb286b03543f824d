#pragma once

class QString;
class QWidget;

namespace karven {

// Gives a box the colours of a style sheet, as often as its state changes. Qt polishes a widget anew at each
// change of its sheet and, from the second change on, hands a font the box only inherited back as the
// application's font: the box keeps the font it shows now.
void setBoxColours(QWidget* box, const QString& styleSheet);

} // namespace karven

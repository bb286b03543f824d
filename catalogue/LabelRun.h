#pragma once

#include "data/ProductStore.h"

#include <QList>
#include <QString>

class QWidget;

namespace karven {

// The label run: prints one label per product on the label printer chosen in the settings, with the layout
// file templateFile when one is given (else the layout in force). Without a label printer it says so and
// shows the labels in the report preview. Failures are shown to the user.
void runLabelPrint(const QList<Product>& products, const QString& templateFile, QWidget* parent);

} // namespace karven

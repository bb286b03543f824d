/*
 * Wires the Turkish look, the Qt prompt and a tone beeper into process-wide instances.
 */
#include "platform/ui/DesktopPlatform.h"

#include "platform/Beeper.h"
#include "platform/TurkishLook.h"
#include "platform/ui/QtPrompt.h"

#include <QApplication>

namespace karven {

void installDesktopPlatform()
{
    installTurkishLook();
    QtPrompt::install();
    // Static, so the instance handed to Beeper lasts the whole program.
    static ToneBeeper beeper([] { QApplication::beep(); });
    Beeper::setInstance(&beeper);
}

} // namespace karven

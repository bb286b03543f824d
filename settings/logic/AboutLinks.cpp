/*
 * Turns a stored about-window link into a URL only when the trimmed text parses in strict mode,
 * has an http or https scheme in any letter case and has a non-empty host. Otherwise *error, if
 * given, receives the Turkish reason.
 */
#include "settings/logic/AboutLinks.h"

#include "platform/QuotedText.h"

namespace karven {

std::optional<QUrl> aboutLink(const QString& stored, QString* error)
{
    const QString text = stored.trimmed();
    // A blank or whitespace-only value gets its own message, separate from the malformed case.
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Bu bağlantı tanımlanmamış.");
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        if (error)
            *error = QStringLiteral("Yalnızca http:// veya https:// ile başlayan web adresleri açılabilir:\n%1")
                         .arg(quotedPiece(text));
        return std::nullopt;
    }
    return url;
}

} // namespace karven

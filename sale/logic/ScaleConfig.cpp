/*
 * Reads which scale the settings switch on and how often it is polled, using a fixed table of
 * three models. read() walks the table in order and takes the first model whose flag is exactly
 * "1", so a later model that is also switched on is ignored. The port text is copied as stored.
 * The interval goes through scaleIntervalMs, and if that refuses it, the refusal becomes the
 * Turkish error that leaves the config unusable.
 */
#include "sale/logic/ScaleConfig.h"

#include "platform/QuotedText.h"
#include "platform/Settings.h"

#include <limits>

namespace karven {

namespace {

// Columns follow ScaleModelInfo: model, user name, flag, port and interval settings, poll timer
// name, default interval in ms, then the weight's first character (counted from 1) and its length
// in the answer.
constexpr std::array<ScaleModelInfo, 3> models{{
    {ScaleModel::AclasPs1, "ACLAS PS1", &settings::ACLASPS1, &settings::ACLASPS1Port, &settings::ACLASPS1Hizi, "Timer2",
     600, 4, 7},
    {ScaleModel::CasErJr, "CAS ER JR", &settings::CASERJR, &settings::CASERJRPort, &settings::CASERJRHizi, "Timer1",
     333, 3, 6},
    {ScaleModel::CasSw1, "CAS SW1", &settings::CASSW1, &settings::CASSW1Port, &settings::CASSW1Hizi, "Timer3", 771, 1,
     6},
}};

} // namespace

std::optional<int> scaleIntervalMs(const QString& text, int defaultMs)
{
    if (text.isEmpty())
        return defaultMs;
    // Held as qint64 so the check against int's maximum can see the overflow, because each step
    // adds one digit to a value that was still within int; e.g. "2147483648" is refused at its
    // last digit.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    // E.g. "250" gives 250, while "000" gives defaultMs.
    return value == 0 ? defaultMs : int(value);
}

const ScaleModelInfo& scaleModelInfo(ScaleModel model)
{
    for (const ScaleModelInfo& info : models) {
        if (info.model == model)
            return info;
    }
    // Every ScaleModel value has a row in models, so the loop returns before this.
    Q_UNREACHABLE();
}

ScaleConfig ScaleConfig::read()
{
    ScaleConfig config;
    for (const ScaleModelInfo& info : models) {
        // Exactly "1": " 1", "01" or "true" leave the model off.
        if (info.flag->value() != QLatin1String("1"))
            continue;
        config.model = info.model;
        config.portName = info.port->value();
        const QString intervalText = info.interval->value();
        // On a bad interval, intervalMs stays 0 and error is set, so isUsable() is false even
        // though model is set.
        if (const std::optional<int> interval = scaleIntervalMs(intervalText, info.defaultIntervalMs)) {
            config.intervalMs = *interval;
        } else {
            config.error = QStringLiteral("%1 terazisinin okuma hızı \"%2\" geçerli bir sayı değil. Terazi ayarında "
                                          "okuma hızını milisaniye olarak yalnız rakamlarla giriniz.")
                               .arg(QLatin1String(info.name), quotedPiece(intervalText));
        }
        // Only the first active model in table order counts.
        break;
    }
    return config;
}

} // namespace karven

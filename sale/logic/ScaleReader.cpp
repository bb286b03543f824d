#include "sale/logic/ScaleReader.h"

#include "platform/QuotedText.h"

namespace karven {

namespace {

// The original device read at most one receive queue of this size per tick.
constexpr qsizetype AnswerCapacity = 1024;

} // namespace

ScaleReader::ScaleReader(QObject* parent) : QObject(parent), m_port(this), m_timer(this)
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    connect(&m_port, &QSerialPort::readyRead, this, &ScaleReader::readAnswer);
    connect(&m_port, &QSerialPort::errorOccurred, this, &ScaleReader::onPortError);
    connect(&m_timer, &QTimer::timeout, this, &ScaleReader::poll);
}

ScaleReader::~ScaleReader()
{
    close();
}

QString ScaleReader::setUp(const ScaleConfig& config)
{
    // A scale set up in the settings is the shop's way of weighing, even while it does not work.
    m_active = config.model.has_value();
    if (!config.error.isEmpty())
        return report(config.error);
    if (!config.model)
        return QString();

    const ScaleModelInfo& info = scaleModelInfo(*config.model);
    m_model = info.model;
    m_timer.setObjectName(QLatin1String(info.timerName));
    // Qt fires a 0 ms timer without pause: that is never a poll interval.
    const int interval = config.intervalMs > 0 ? config.intervalMs : info.defaultIntervalMs;
    // Setting the interval restarts a running timer; a repeated set-up must not.
    if (m_timer.interval() != interval)
        m_timer.setInterval(interval);

    if (m_port.isOpen() && m_portName != config.portName)
        m_port.close();
    if (!m_port.isOpen()) {
        // Whatever the port or an earlier showing left is not the weight on the scale now: the first
        // answer after opening is.
        setGramaj(QString());
        const QString error = openPort(info, config.portName);
        if (!error.isEmpty()) {
            m_timer.stop();
            return report(error);
        }
    }
    if (!m_timer.isActive())
        m_timer.start();
    m_lastError.clear();
    return QString();
}

QString ScaleReader::openPort(const ScaleModelInfo& info, const QString& portName)
{
    const QLatin1String model(info.name);
    m_answer.clear();
    if (portName.isEmpty())
        return QStringLiteral("%1 terazisi için port seçilmemiş. Terazi ayarından terazinin bağlı olduğu portu "
                              "seçiniz.")
            .arg(model);
    // A name without a folder is looked up under /dev, a full path is taken as it is.
    m_portName = portName;
    m_port.setPortName(portName);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError reason = m_port.error();
        m_port.clearError();
        switch (reason) {
        case QSerialPort::DeviceNotFoundError:
            return QStringLiteral("%1 terazisinin portu \"%2\" bulunamadı. Terazinin bağlı olduğunu ve terazi "
                                  "ayarındaki portu kontrol ediniz.")
                .arg(model, quotedPath(portName));
        case QSerialPort::PermissionError:
            return QStringLiteral("%1 terazisinin portu \"%2\" açılamadı: port başka bir program tarafından "
                                  "kullanılıyor ya da bu kullanıcının porta erişim izni yok.")
                .arg(model, quotedPath(portName));
        default:
            return QStringLiteral("%1 terazisinin portu \"%2\" açılamadı. Terazinin bağlı olduğunu ve terazi "
                                  "ayarındaki portu kontrol ediniz.")
                .arg(model, quotedPath(portName));
        }
    }
    // DTR and RTS stay off. Devices without modem lines (a pseudo-terminal) refuse this; that is harmless.
    const QSignalBlocker quiet(&m_port);
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    m_port.clear();
    return QString();
}

void ScaleReader::close()
{
    m_timer.stop();
    if (m_port.isOpen())
        m_port.close();
    m_answer.clear();
    m_lastError.clear();
    m_active = false;
}

bool ScaleReader::isPolling() const
{
    return m_port.isOpen() && m_timer.isActive();
}

int ScaleReader::intervalMs() const
{
    return m_timer.interval();
}

void ScaleReader::poll()
{
    if (!m_port.isOpen())
        return;
    // What arrived since the last request is its answer; no answer at all shows as no weight.
    setGramaj(cutWeight(m_model, m_answer));
    m_answer.clear();
    m_port.write("$", 1);
}

void ScaleReader::readAnswer()
{
    const QByteArray data = m_port.readAll();
    m_answer.append(data.left(AnswerCapacity - m_answer.size()));
}

void ScaleReader::onPortError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return;
    if (!m_port.isOpen())
        return;
    m_timer.stop();
    m_port.close();
    m_answer.clear();
    setGramaj(QString());
    emit failed(QStringLiteral("%1 terazisinin portu \"%2\" ile bağlantı kesildi; ağırlık okunamıyor. Terazinin "
                               "kablosunu kontrol edip satış ekranını yeniden açınız.")
                    .arg(QLatin1String(scaleModelInfo(m_model).name), quotedPath(m_portName)));
}

void ScaleReader::setGramaj(const QString& text)
{
    if (text == m_gramaj)
        return;
    m_gramaj = text;
    emit gramajChanged(m_gramaj);
}

QString ScaleReader::report(const QString& error)
{
    if (error == m_lastError)
        return QString();
    m_lastError = error;
    return error;
}

QString ScaleReader::cutWeight(ScaleModel model, const QByteArray& answer)
{
    const ScaleModelInfo& info = scaleModelInfo(model);
    // One character per byte: the positions are the scale's byte positions.
    return QString::fromLatin1(answer.mid(info.weightFirst - 1, info.weightLength));
}

ScaleWeight ScaleReader::weightFromGramaj(const QString& gramaj)
{
    ScaleWeight result;
    if (gramaj.isEmpty())
        return result;
    const auto unreadable = [&] {
        result.error = QStringLiteral("Teraziden okunan ağırlık \"%1\" bir sayı değil. Ürünü terazide yeniden "
                                      "tartınız.")
                           .arg(quotedPiece(gramaj));
        return result;
    };

    const QString text = gramaj.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
    }
    // All digits as one whole number, remembering how many stood after the separator.
    qint64 digits = 0;
    int digitCount = 0;
    int decimals = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (decimals >= 0)
                return unreadable();
            decimals = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++digitCount > 18)
                return unreadable();
            digits = digits * 10 + (c.unicode() - '0');
            if (decimals >= 0)
                ++decimals;
        } else {
            return unreadable();
        }
    }
    if (digitCount == 0)
        return unreadable();
    decimals = qMax(decimals, 0);
    if (negative)
        digits = -digits;

    // Four decimals are kept; more are rounded half to even, as the cart's quantity field does.
    Currency quantity;
    if (decimals <= 4) {
        if (digitCount + 4 - decimals > 18)
            return unreadable();
        qint64 raw = digits;
        for (int k = decimals; k < 4; ++k)
            raw *= 10;
        quantity = Currency::fromRaw(raw);
    } else {
        qint64 divisor = 1;
        for (int k = 4; k < decimals; ++k)
            divisor *= 10;
        quantity = Currency::fromRaw(digits).scaledBy(1, divisor);
    }
    result.quantity = quantity;
    return result;
}

} // namespace karven

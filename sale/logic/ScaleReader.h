#pragma once

#include "platform/Currency.h"
#include "sale/logic/ScaleConfig.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <optional>

namespace karven {

// The scale as a weighed cart line sees it: whether one is set up at all, and its weight text gramaj.
struct ScaleReading
{
    bool active = false; // a scale model is set up (working or not): weighed goods need its weight
    QString gramaj;      // the reading on show; empty when none came
};

// What a weighed cart line takes from the scale reading.
struct ScaleWeight
{
    std::optional<Currency> quantity; // none: no reading, or an unreadable one (then error says why)
    QString error;
};

// The sale screen's serial scale: opens the configured port, sends "$" on every tick of the model's
// poll timer and cuts the weight text `gramaj` out of the answer. Everything runs on the window thread
// and nothing waits for the scale: the answer is gathered as it arrives and taken at the next tick,
// so the reading trails the scale by one interval.
class ScaleReader : public QObject
{
    Q_OBJECT

public:
    explicit ScaleReader(QObject* parent = nullptr);
    ~ScaleReader() override;

    // Sets the scale up as config says; may run again on the same reader (the sale screen's opening
    // repeats its construction's set-up): what is already as config wants is left alone, so an open port
    // is neither reopened nor restarted. No active model changes nothing. Returns the Turkish text for
    // the user, or the empty text when all went well or the same failure was already returned since the
    // last close().
    QString setUp(const ScaleConfig& config);
    // Closing the sale screen: no further request is sent and the port is released; gramaj keeps its text.
    void close();

    // The port is open and the timer polls it: the sale screen shows gramaj then.
    bool isPolling() const;
    // A scale model is set up, whether its port works or not; until close().
    bool isActive() const { return m_active; }
    ScaleReading reading() const { return {m_active, m_gramaj}; }
    // The port as the settings name it.
    QString portName() const { return m_portName; }
    int intervalMs() const;

    // The weight text of the last answer, as the scale sent it; empty when none came.
    QString gramaj() const { return m_gramaj; }
    ScaleWeight weight() const { return weightFromGramaj(m_gramaj); }

    // The model's window of an answer: as many of its characters as the answer holds.
    static QString cutWeight(ScaleModel model, const QByteArray& answer);
    // The quantity of a weighed line, read leniently as scales write it: blanks around, a leading "+" or "-"
    // (blanks may follow it), "." or "," as decimal separator, more than four decimals rounded half to even.
    // An empty text is no weight; anything else that is no number is refused with a message quoting it.
    static ScaleWeight weightFromGramaj(const QString& gramaj);

    // One tick of the poll timer: takes the answer to the previous request, then sends the next one.
    void poll();

signals:
    void gramajChanged(const QString& gramaj);
    // The port failed while polling (a scale cable pulled out): polling has stopped, gramaj is empty.
    void failed(const QString& error);

private:
    QString openPort(const ScaleModelInfo& info, const QString& portName);
    void readAnswer();
    void onPortError(QSerialPort::SerialPortError error);
    void setGramaj(const QString& text);
    QString report(const QString& error);

    QSerialPort m_port;
    QTimer m_timer;
    ScaleModel m_model = ScaleModel::AclasPs1;
    QString m_portName;
    QByteArray m_answer;
    QString m_gramaj;
    QString m_lastError;
    bool m_active = false;
};

} // namespace karven

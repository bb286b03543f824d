#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace karven::test {

// A scale on the far side of a pseudo-terminal pair: the reader opens devicePath() as its serial port,
// and every "$" that arrives here is answered with the canned answer.
class FakeScale : public QObject
{
    Q_OBJECT

public:
    explicit FakeScale(const QByteArray& answer = QByteArray());
    ~FakeScale() override;

    bool isValid() const { return m_master >= 0; }
    QString devicePath() const { return m_devicePath; }

    // An empty answer keeps the scale silent.
    void setAnswer(const QByteArray& answer) { m_answer = answer; }
    QByteArray received() const { return m_received; }
    int requests() const { return int(m_received.count('$')); }

    // The cable is pulled out: the reader's side of the pair is left without its partner.
    void hangUp();

private:
    void readRequests();

    int m_master = -1;
    int m_slave = -1; // held open so the master never reads as hung up before the reader opens its side
    QString m_devicePath;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_answer;
    QByteArray m_received;
};

} // namespace karven::test

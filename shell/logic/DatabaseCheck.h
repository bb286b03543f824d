#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace karven {

class QuickCheckStop;

// The check of the shop database at start (SQLite's quick check): a bad page is noticed before the shop
// writes a day's sales onto it. A small file is checked at once; a large one on a thread of its own, so the
// start does not wait for it.
class DatabaseCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kBackgroundFromBytes = 32 * 1024 * 1024;

    explicit DatabaseCheck(QObject* parent = nullptr);
    // A check still running is stopped and waited for: a few pages of SQLite's walk, not the whole file.
    ~DatabaseCheck() override;

    // Checks the file at path; files of backgroundFromBytes and more are checked in the background. damaged()
    // reports what was found, from the event loop in either case.
    void start(const QString& path, qint64 backgroundFromBytes = kBackgroundFromBytes);
    bool isRunning() const;

signals:
    // The Turkish message that points to the backup.
    void damaged(const QString& message);

private:
    void report(const QString& message);

    QThread* m_thread = nullptr;
    std::shared_ptr<QuickCheckStop> m_stop;
};

} // namespace karven

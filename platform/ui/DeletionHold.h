#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace karven {

// Holds back the deletion of a window, and of the windows it lies in, while a modal window of its own runs its event
// loop over it (a box, a file dialog, a report preview): a window closed then (a close that lands as the modal one
// goes, the end of the program, a close from a timer) would be deleted in that loop, taking the modal window on the
// caller's stack along, and the caller's code after it would run on a deleted window. Each one held is deleted once
// the hold is gone, when control is back in the event loop that closed it. Made on the stack before the modal window.
class DeletionHold final : public QObject
{
public:
    explicit DeletionHold(QWidget* window);
    ~DeletionHold() override;
    DeletionHold(const DeletionHold&) = delete;
    DeletionHold& operator=(const DeletionHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QObject>> m_watched;
    QList<QPointer<QObject>> m_held;
};

} // namespace karven

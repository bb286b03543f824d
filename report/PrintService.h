#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>

namespace karven {

// What the print service answered for one job, and what the user is told of it (in Turkish).
struct PrintAnswer
{
    enum class Kind {
        Taken,     // the service took the job: jobId
        Refused,   // the service answered and refused it: message says why
        NoPrinter, // no such printer, or no service to ask
        NoAnswer,  // the service did not answer in time
        NotMade,   // the program could not make the job's document
    };
    Kind kind = Kind::NoAnswer;
    int jobId = 0;
    QString message;

    bool taken() const { return kind == Kind::Taken; }

    static PrintAnswer noAnswer(const QString& printerName);
    static PrintAnswer notMade(const QString& printerName);
};

// The printers the print service lists, in its order; answered is false with a Turkish error when it could not be
// asked.
struct PrinterList
{
    bool answered = false;
    QStringList names;
    QString error;

    static PrinterList noAnswer();
};

// The shop's print service (CUPS) through its own client library, at the server its client settings name
// (CUPS_SERVER, client.conf). Every call waits on the service and so runs beside the window, never on its thread;
// each gives up once deadline has passed or abandoned is set, and then says the service did not answer.
namespace printservice {

PrinterList printers(QDeadlineTimer deadline, const std::atomic_bool* abandoned = nullptr);

// The paper a job asks for (its IPP "media"), so that the queue's default paper does not take the printout's place.
struct JobPaper
{
    QByteArray media;
    // false when the queue lists its sizes and neither one of them nor its custom sizes or rolls take the printout:
    // the service then prints on the queue's default paper.
    bool offered = true;
    // The paper is longer than the printout: the service's filter is asked to put the page at its top, where the
    // roll starts, and not in its middle.
    bool atTop = false;
};

// The paper for pages of pageSize (millimetres, width by height as printed) on a queue that offers queueMedia (its
// "media-supported" names; none for a queue that takes the document as it is), first of these:
// - the queue's own size of the printout within the service's tolerance of 5 points (1,76 mm), the nearest of them,
//   else the same turned (A4 for an A4 landscape page), by the name the queue gives it;
// - the printout's own size by its self-describing name, where the queue names no size or its custom sizes or a roll
//   (custom_min_/custom_max_, roll_min_/roll_max_) take it: a receipt on a roll as long as the receipt;
// - the queue's size of the printout's width (within the tolerance) that holds its length, the shortest of them: a
//   receipt on a driver of fixed lengths;
// - else the printout's own size, not offered.
JobPaper jobPaper(const QSizeF& pageSize, const QStringList& queueMedia);

// Hands a PDF document whose pages measure pageSize (millimetres) to the named printer ("Default" or empty: the
// service's default printer) as one job titled title, asking for paper of that size (jobPaper), and says what the
// service answered.
PrintAnswer submitPdf(const QString& printerName, const QByteArray& pdf, const QSizeF& pageSize, const QString& title,
                      QDeadlineTimer deadline, const std::atomic_bool* abandoned = nullptr);

} // namespace printservice

// True for the names that stand for the system's default printer.
bool isDefaultPrinterName(const QString& printerName);

} // namespace karven

#include "report/PrintService.h"

#include <QList>
#include <QSize>

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace karven {

namespace {

// How often a wait on the service asks whether to give up.
constexpr double askEverySeconds = 0.2;

struct Bound
{
    QDeadlineTimer deadline;
    const std::atomic_bool* abandoned = nullptr;
    bool gaveUp = false;

    bool over() const { return deadline.hasExpired() || (abandoned && abandoned->load()); }
};

int stillWaiting(http_t*, void* data)
{
    auto* bound = static_cast<Bound*>(data);
    if (bound->over())
        bound->gaveUp = true;
    return bound->gaveUp ? 0 : 1;
}

struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestFree
{
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// How far a queue's size may lie from the printout's and still be its size, in hundredths of a millimetre: the print
// service's own tolerance when it matches a size to a driver's (5 points).
constexpr int paperTolerance = 176;

// A connection of this thread's own to the service, whose every wait asks bound. Empty when the service cannot be
// reached: not running (refused at once), or silent until the bound (bound.gaveUp).
Connection connect(Bound& bound)
{
    const int msec = int(std::clamp<qint64>(bound.deadline.remainingTime(), 1, 60'000));
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
    if (!http) {
        bound.gaveUp = bound.over();
        return http;
    }
    httpSetTimeout(http.get(), askEverySeconds, stillWaiting, &bound);
    return http;
}

QString shownName(const QString& printerName)
{
    return isDefaultPrinterName(printerName) ? QStringLiteral("Varsayılan") : printerName;
}

PrintAnswer noPrinter(const QString& printerName)
{
    PrintAnswer answer;
    answer.kind = PrintAnswer::Kind::NoPrinter;
    answer.message = isDefaultPrinterName(printerName)
                         ? QStringLiteral("Sistemde varsayılan yazıcı tanımlı değil. Yazdırılamadı.")
                         : QStringLiteral("\"%1\" adlı yazıcı bulunamadı. Yazdırılamadı.").arg(printerName);
    return answer;
}

// The service's refusal in the shop's words, with the service's own name of it for whoever looks further.
QString refusalReason(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("yazıcı şu anda iş kabul etmiyor");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("yazıcı devre dışı bırakılmış");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
        return QStringLiteral("bu kullanıcının bu yazıcıya yazdırma izni yok");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("yazıcı PDF belgesi kabul etmiyor");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_REQUEST_VALUE: // the client library's name for a document over the service's request size
        return QStringLiteral("iş, yazıcı hizmetinin kabul ettiği boyutu aşıyor");
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TEMPORARY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("yazıcı hizmeti şu anda iş alamıyor");
    default:
        return QStringLiteral("yazıcı hizmeti işi reddetti");
    }
}

// The sizes the queue offers ("media-supported"), asked on the job's connection. None for a queue that names none
// (a raw queue takes the document as it is), and none when the service would not say: the job then asks for the
// printout's own size.
QStringList queueMedia(http_t* http, const char* queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media-supported");
    const std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http, request, "/"));
    QStringList names;
    ipp_attribute_t* media = response ? ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO) : nullptr;
    for (int i = 0; media && i < ippGetCount(media); ++i)
        names.append(QString::fromUtf8(ippGetString(media, i, nullptr)));
    return names;
}

// "58 × 183,5 mm", as the shop writes a size.
QString shownSize(const QSizeF& size)
{
    const auto millimetres = [](double value) {
        QString text = QString::number(value, 'f', 2);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    };
    return QStringLiteral("%1 × %2 mm").arg(millimetres(size.width()), millimetres(size.height()));
}

PrintAnswer refused(const QString& printerName, ipp_status_t status)
{
    PrintAnswer answer;
    answer.kind = PrintAnswer::Kind::Refused;
    answer.message = QStringLiteral("\"%1\" yazıcısı işi almadı: %2 (%3). Yazdırılamadı.")
                         .arg(shownName(printerName), refusalReason(status), QString::fromUtf8(ippErrorString(status)));
    return answer;
}

// The answer for a request that failed: the service's refusal, or silence until the bound.
PrintAnswer failed(const QString& printerName, const Bound& bound)
{
    if (bound.gaveUp)
        return PrintAnswer::noAnswer(printerName);
    const ipp_status_t status = cupsLastError();
    // A connection lost on the way is no refusal: the service went away under the job.
    if (status == IPP_STATUS_ERROR_INTERNAL)
        return noPrinter(printerName);
    return refused(printerName, status);
}

} // namespace

bool isDefaultPrinterName(const QString& printerName)
{
    const QString name = printerName.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

PrintAnswer PrintAnswer::noAnswer(const QString& printerName)
{
    PrintAnswer answer;
    answer.kind = Kind::NoAnswer;
    answer.message =
        QStringLiteral("Yazıcı hizmeti yanıt vermiyor; \"%1\" yazıcısına yazdırılamadı.").arg(shownName(printerName));
    return answer;
}

PrintAnswer PrintAnswer::notMade(const QString& printerName)
{
    PrintAnswer answer;
    answer.kind = Kind::NotMade;
    answer.message = QStringLiteral("\"%1\" yazıcısına yazdırılamadı.").arg(shownName(printerName));
    return answer;
}

PrinterList PrinterList::noAnswer()
{
    PrinterList list;
    list.error = QStringLiteral("Yazıcı hizmeti yanıt vermiyor; yazıcılar listelenemedi.");
    return list;
}

namespace printservice {

JobPaper jobPaper(const QSizeF& pageSize, const QStringList& queueMedia)
{
    const QSize own(qRound(pageSize.width() * 100), qRound(pageSize.height() * 100));
    struct Listed
    {
        QByteArray keyword;
        QSize size;
    };
    QList<Listed> listed;
    // The sizes a queue takes from a least to a most, in pairs by their order: custom sizes (custom_min_…,
    // custom_max_…) and the rolls an IPP printer holds (roll_min_…, roll_max_…).
    QList<QSize> customMin, customMax, rollMin, rollMax;
    for (const QString& name : queueMedia) {
        const QByteArray keyword = name.toUtf8();
        const pwg_media_t* media = pwgMediaForPWG(keyword.constData());
        if (!media)
            media = pwgMediaForLegacy(keyword.constData());
        if (!media)
            continue;
        // Copied at once: the library gives every custom size in one buffer of the thread's.
        const QSize size(media->width, media->length);
        if (keyword.startsWith("custom_min_"))
            customMin.append(size);
        else if (keyword.startsWith("custom_max_"))
            customMax.append(size);
        else if (keyword.startsWith("roll_min_"))
            rollMin.append(size);
        else if (keyword.startsWith("roll_max_"))
            rollMax.append(size);
        else
            listed.append({keyword, size});
    }

    JobPaper paper;
    // The queue's own size of the printout, the nearest within the tolerance; a page turned on it (A4 landscape on
    // A4, a label on the driver's label as it runs through) is turned by the service's filter to fit.
    for (const QSize& wanted : {own, own.transposed()}) {
        int nearest = std::numeric_limits<int>::max();
        for (const Listed& size : listed) {
            const int widthOff = std::abs(size.size.width() - wanted.width());
            const int lengthOff = std::abs(size.size.height() - wanted.height());
            if (widthOff <= paperTolerance && lengthOff <= paperTolerance && widthOff + lengthOff < nearest) {
                nearest = widthOff + lengthOff;
                paper.media = size.keyword;
            }
        }
        if (!paper.media.isEmpty())
            return paper;
    }

    if (const pwg_media_t* ownName = pwgMediaForSize(own.width(), own.height()))
        paper.media = ownName->pwg;
    const auto covers = [&](const QList<QSize>& least, const QList<QSize>& most) {
        for (qsizetype i = 0; i < std::min(least.size(), most.size()); ++i) {
            if (own.width() >= least[i].width() && own.width() <= most[i].width() &&
                own.height() >= least[i].height() && own.height() <= most[i].height())
                return true;
        }
        return false;
    };
    const bool namesNone =
        listed.isEmpty() && customMin.isEmpty() && customMax.isEmpty() && rollMin.isEmpty() && rollMax.isEmpty();
    if (namesNone || covers(customMin, customMax) || covers(rollMin, rollMax))
        return paper;

    // A driver of fixed lengths: its size of the printout's width that holds it, the shortest, rather than the
    // default paper. Only upright: a receipt's length follows the sale, and one that happened to be as long as the roll
    // is wide would come out sideways.
    const Listed* holding = nullptr;
    for (const Listed& size : listed) {
        if (std::abs(size.size.width() - own.width()) <= paperTolerance && size.size.height() >= own.height() &&
            (!holding || size.size.height() < holding->size.height()))
            holding = &size;
    }
    if (holding) {
        paper.media = holding->keyword;
        paper.atTop = true;
        return paper;
    }
    paper.offered = false;
    return paper;
}

PrinterList printers(QDeadlineTimer deadline, const std::atomic_bool* abandoned)
{
    PrinterList list;
    Bound bound{deadline, abandoned};
    const Connection http = connect(bound);
    if (!http) {
        if (bound.gaveUp)
            return PrinterList::noAnswer();
        // No service running: no printers, as the desktop shows it.
        list.answered = true;
        return list;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cupsFreeDests(count, dests);
        if (bound.gaveUp)
            return PrinterList::noAnswer();
        list.error = QStringLiteral("Yazıcı hizmeti yazıcıları listeleyemedi.");
        return list;
    }
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        list.names.append(name);
    }
    cupsFreeDests(count, dests);
    list.answered = true;
    return list;
}

PrintAnswer submitPdf(const QString& printerName, const QByteArray& pdf, const QSizeF& pageSize, const QString& title,
                      QDeadlineTimer deadline, const std::atomic_bool* abandoned)
{
    Bound bound{deadline, abandoned};
    const Connection http = connect(bound);
    if (!http)
        return bound.gaveUp ? PrintAnswer::noAnswer(printerName) : noPrinter(printerName);

    // "name/instance" is an instance of a queue, as the service lists it.
    QByteArray name;
    QByteArray instance;
    if (!isDefaultPrinterName(printerName)) {
        const QString trimmed = printerName.trimmed();
        const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
        name = trimmed.left(slash).toUtf8();
        if (slash >= 0)
            instance = trimmed.mid(slash + 1).toUtf8();
    }
    const std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(
        http.get(), name.isEmpty() ? nullptr : name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest) {
        if (bound.gaveUp)
            return PrintAnswer::noAnswer(printerName);
        return noPrinter(printerName);
    }
    // Without a size of its own the job would take the queue's default paper: a receipt in the middle of an A4 page.
    const JobPaper paper = jobPaper(pageSize, queueMedia(http.get(), dest->name));
    if (bound.gaveUp)
        return PrintAnswer::noAnswer(printerName);
    cups_option_t* options = nullptr;
    int optionCount = paper.media.isEmpty() ? 0 : cupsAddOption("media", paper.media.constData(), 0, &options);
    if (paper.atTop)
        optionCount = cupsAddOption("position", "top", optionCount, &options);
    const QByteArray titleText = title.toUtf8();
    const int job = cupsCreateJob(http.get(), dest->name, titleText.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return failed(printerName, bound);

    bool sent = cupsStartDocument(http.get(), dest->name, job, titleText.constData(), CUPS_FORMAT_PDF, 1) ==
                HTTP_STATUS_CONTINUE;
    constexpr qsizetype chunk = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size(); at += chunk) {
        const qsizetype length = std::min(chunk, pdf.size() - at);
        sent = cupsWriteRequestData(http.get(), pdf.constData() + at, size_t(length)) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t status = cupsFinishDocument(http.get(), dest->name);
    if (!sent || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const PrintAnswer answer = failed(printerName, bound);
        // A job without its document would wait at the service until it times out.
        if (!bound.gaveUp)
            cupsCancelJob2(http.get(), dest->name, job, 0);
        return answer;
    }

    PrintAnswer answer;
    answer.kind = PrintAnswer::Kind::Taken;
    answer.jobId = job;
    answer.message = QStringLiteral("Yazıcıya gönderildi. İş numarası: %1.").arg(job);
    // A paused queue keeps the job and prints it once it is started again.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && qstrcmp(state, "5") == 0)
        answer.message += QStringLiteral(" Yazıcı duraklatılmış; iş, yazıcı yeniden başlatılınca basılacak.");
    if (!paper.offered)
        answer.message +=
            QStringLiteral(" Yazıcıda %1 kağıt tanımlı değil; iş, yazıcının varsayılan kağıdına basılacak.")
                .arg(shownSize(pageSize));
    return answer;
}

} // namespace printservice

} // namespace karven

/*
 * Evaluates the expressions written in [brackets] inside template texts. walkText splits a text
 * into literal parts and bracketed expressions, and a recursive-descent Parser evaluates each one
 * against a ReportScope, or only checks its syntax when the scope is null. Values are Currency
 * numbers, dates or texts, and '+' joins texts. SUM and COUNT aggregate over the row lists the
 * scope gives per band; SUM parses its argument again for every row with that row made current. A
 * shared ReportSumCache keeps per-row values, finished totals and where checked arguments end, so
 * repeated sums are read rather than recomputed.
 */
#include "report/ReportExpression.h"

#include "platform/Formats.h"
#include "platform/QuotedText.h"

#include <QDate>

#include <atomic>

namespace karven {

// Shared across evaluations through the scope's sums pointer, with three separate stores: row
// values keyed by context (see contextOf), totals keyed by context plus row-list id, and SUM
// argument ends keyed by the whole expression text.
class ReportSumCache
{
public:
    using Ends = QHash<qsizetype, qsizetype>;

    // The values of one argument by row, for what else the argument reads (see contextOf).
    QHash<int, QVariant>& valuesFor(const QString& context)
    {
        // Only a bound on memory: a sum over a list of rows is kept whole (see total), so that dropping values makes
        // no sum over the same rows again.
        if (m_entries >= MaximumEntries) {
            // The row values of every context are dropped together and the count restarts; totals
            // and argument ends stay.
            m_values.clear();
            m_entries = 0;
        }
        // operator[] creates an empty table the first time a context is asked for.
        return m_values[context];
    }
    // Called by aggregate after each value it inserts into a table from valuesFor, so the bound
    // counts entries across all contexts together.
    void added() { ++m_entries; }

    // The sum of an argument, in its context, over the list of rows known by rowsId; null when not made yet.
    const QVariant* total(const QString& context, qint64 rowsId) const
    {
        const auto found = m_totals.constFind({context, rowsId});
        return found != m_totals.cend() ? &found.value() : nullptr;
    }
    void setTotal(const QString& context, qint64 rowsId, const QVariant& total)
    {
        m_totals.insert({context, rowsId}, total);
    }

    // Where the arguments of the SUMs of an expression end, by where they start, as they were checked. Shared, so that
    // a parser keeps them while other expressions add their own.
    std::shared_ptr<Ends> argumentEnds(const QString& expression)
    {
        // A reference into the hash, so a newly made Ends is stored there and every later call for
        // the same expression text gets that same object.
        std::shared_ptr<Ends>& ends = m_argumentEnds[expression];
        if (!ends)
            ends = std::make_shared<Ends>();
        return ends;
    }

private:
    // 1 << 18 is 262144 row values in all before the tables are cleared.
    static constexpr qsizetype MaximumEntries = 1 << 18;
    QHash<QString, QHash<int, QVariant>> m_values;
    // Every entry here was paid for on the layout's meter, which bounds them.
    QHash<std::pair<QString, qint64>, QVariant> m_totals;
    QHash<QString, std::shared_ptr<Ends>> m_argumentEnds;
    qsizetype m_entries = 0;
};

std::shared_ptr<ReportSumCache> newReportSumCache()
{
    return std::make_shared<ReportSumCache>();
}

namespace {

// Process-wide counters read by the two functions below. They are never reset here, and relaxed
// ordering suits them because they only count.
std::atomic<qint64> sumRowsEvaluated{0};
std::atomic<qint64> aggregateRowsVisited{0};

QVariant number(Currency value)
{
    return QVariant::fromValue(value);
}

// Recursive descent over one expression; with a null scope it only checks the syntax.
class Parser
{
public:
    // Only a reference to the text is kept, so the text must outlive the parser; each nested
    // Parser in aggregate reads its caller's argument string.
    Parser(const QString& text, const ReportScope* scope) : m_text(text), m_scope(scope) {}

    // A fixed charge plus one per letter is taken before any parsing. Text left over after a whole
    // expression is an error: in "1 2" the expression ends after 1, and "2" is reported as
    // unexpected.
    QVariant parse()
    {
        if (!spend(reportExpressionWork + qint64(m_text.size()) * reportExpressionLetterWork))
            return {};
        QVariant value = expression();
        skipBlanks();
        if (m_error.isEmpty() && m_pos < m_text.size())
            fail(QStringLiteral("beklenmeyen \"%1\"").arg(quotedPiece(QStringView(m_text).mid(m_pos))));
        return value;
    }
    const QString& error() const { return m_error; }

private:
    // Sums and differences of terms, applied left to right: "10 - 2 - 3" is (10 - 2) - 3 = 5.
    QVariant expression()
    {
        QVariant left = term();
        for (;;) {
            skipBlanks();
            if (!m_error.isEmpty() || m_pos >= m_text.size())
                return left;
            const QChar op = m_text.at(m_pos);
            if (op != QLatin1Char('+') && op != QLatin1Char('-'))
                return left;
            ++m_pos;
            const QVariant right = term();
            left = arithmetic(left, op, right);
        }
    }

    // Products and quotients of factors. They bind tighter than '+' and '-' because expression()
    // builds on term(): "1 + 2 * 3" gives 7.
    QVariant term()
    {
        QVariant left = factor();
        for (;;) {
            skipBlanks();
            if (!m_error.isEmpty() || m_pos >= m_text.size())
                return left;
            const QChar op = m_text.at(m_pos);
            if (op != QLatin1Char('*') && op != QLatin1Char('/'))
                return left;
            ++m_pos;
            const QVariant right = factor();
            left = arithmetic(left, op, right);
        }
    }

    // Every nesting (brackets, a sign, <…>, a call's arguments) passes through here.
    QVariant factor()
    {
        // The limit bounds recursion on deeply nested input. The depth is counted down again after
        // nested() returns, even when it failed.
        if (m_depth >= reportExpressionMaximumDepth) {
            fail(QStringLiteral("iç içe en çok %1 düzey olabilir").arg(reportExpressionMaximumDepth));
            return {};
        }
        ++m_depth;
        QVariant value = nested();
        --m_depth;
        return value;
    }

    QVariant nested()
    {
        skipBlanks();
        if (m_pos >= m_text.size()) {
            fail(QStringLiteral("ifade eksik"));
            return {};
        }
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            QVariant value = expression();
            expect(QLatin1Char(')'));
            return value;
        }
        // A unary minus is 0 minus the factor after it, so "-2 * 3" parses -2 first and then
        // multiplies: -6.
        if (c == QLatin1Char('-')) {
            ++m_pos;
            return arithmetic(number(Currency()), QLatin1Char('-'), factor());
        }
        // A name in angle brackets goes through the same reference rules, followed by a required
        // '>'.
        if (c == QLatin1Char('<')) {
            ++m_pos;
            QVariant value = reference();
            expect(QLatin1Char('>'));
            return value;
        }
        // A single-quoted literal ends at the next quote and has no escape, so it cannot contain a
        // quote. 'a''b' reads as 'a', and the second literal is then reported as unexpected.
        if (c == QLatin1Char('\'')) {
            const qsizetype end = m_text.indexOf(QLatin1Char('\''), m_pos + 1);
            if (end < 0) {
                fail(QStringLiteral("kapanmayan metin"));
                return {};
            }
            const QString literal = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return literal;
        }
        // Digits and dots are taken greedily, and Currency::fromDecimalText decides whether the
        // run is a valid number. The position moves past the run even when it is rejected.
        if (c.isDigit()) {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text.at(end).isDigit() || m_text.at(end) == QLatin1Char('.')))
                ++end;
            bool ok = false;
            const Currency value = Currency::fromDecimalText(m_text.mid(m_pos, end - m_pos), &ok);
            if (!ok)
                fail(QStringLiteral("geçersiz sayı"));
            m_pos = end;
            return number(value);
        }
        return reference();
    }

    // A name: a function call, a data set column, a built-in value or a variable.
    QVariant reference()
    {
        // Names may hold letters, digits, '_' and '#', so "Page#" is one name. The character after
        // the name picks what it is: '(' makes a call, '.' makes a column, anything else a
        // built-in or a variable.
        skipBlanks();
        const QString name = identifier();
        if (name.isEmpty()) {
            fail(QStringLiteral("ad bekleniyor"));
            return {};
        }
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('('))
            return call(name);
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.'))
            return column(name);
        return builtin(name);
    }

    QVariant column(const QString& dataSetName)
    {
        ++m_pos; // '.'
        QString field;
        // A quoted field name ends at the next double quote and may hold any other characters; an
        // unquoted one follows identifier's rules.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
            const qsizetype end = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (end < 0) {
                fail(QStringLiteral("kapanmayan alan adı"));
                return {};
            }
            field = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
        } else {
            field = identifier();
        }
        if (field.isEmpty()) {
            fail(QStringLiteral("alan adı bekleniyor"));
            return {};
        }
        // The syntax is checked up to here; with no scope there is no value to read.
        if (!m_scope)
            return {};
        // Lower case once: data sets and current rows are both known by it.
        const QString key = dataSetName.toLower();
        const ReportDataSet* dataSet = m_scope->data ? m_scope->data->dataSet(key) : nullptr;
        if (!dataSet) {
            fail(QStringLiteral("veri kümesi yok: \"%1\"").arg(quotedPiece(dataSetName)));
            return {};
        }
        // The row is the data set's current row in the scope, or row 0 when the scope names none.
        return dataSet->value(m_scope->currentRows.value(key, 0), field);
    }

    // Date, Time, Page# and Line# are matched case-blind. Any other name is looked up as a
    // variable with its case as written, and an unknown name is an error.
    QVariant builtin(const QString& name)
    {
        if (!m_scope)
            return {};
        const QString lower = name.toLower();
        if (lower == QLatin1String("date"))
            return m_scope->now.date();
        if (lower == QLatin1String("time"))
            return timeText(m_scope->now.time());
        if (lower == QLatin1String("page#"))
            return number(Currency::fromUnits(m_scope->page));
        if (lower == QLatin1String("line#"))
            return number(Currency::fromUnits(m_scope->line));
        bool found = false;
        QVariant value = m_scope->data ? m_scope->data->variable(name, &found) : QVariant();
        if (!found)
            fail(QStringLiteral("ad tanınmıyor: \"%1\"").arg(quotedPiece(name)));
        return value;
    }

    QVariant call(const QString& name)
    {
        ++m_pos; // '('
        const QString lower = name.toLower();
        // SUM(argument, band). The argument is parsed here only to find where it ends; aggregate
        // evaluates its text once per row.
        if (lower == QLatin1String("sum")) {
            // A sum inside a sum would run over every row for each row, for each level again.
            if (m_inSum) {
                fail(QStringLiteral("SUM içinde SUM kullanılamaz"));
                return {};
            }
            const qsizetype argumentStart = m_pos;
            // Checked now, evaluated per row below; an argument checked before is not read again.
            ReportSumCache* sums = m_scope ? m_scope->sums.get() : nullptr;
            // Fetched once per parser. Positions are stored per whole expression text, so they
            // only apply to that same text.
            if (sums && !m_argumentEnds)
                m_argumentEnds = sums->argumentEnds(m_text);
            const qsizetype knownEnd = m_argumentEnds ? m_argumentEnds->value(argumentStart, -1) : -1;
            // The argument was checked before in this expression, so the parser jumps to its known
            // end without evaluating it. With no scope there is no cache, so a syntax check always
            // parses it.
            if (knownEnd > argumentStart) {
                m_pos = knownEnd;
            } else {
                // Set only while the argument is parsed, so a SUM inside it fails; a COUNT inside
                // it is allowed.
                m_inSum = true;
                expression();
                m_inSum = false;
                // An end is recorded only for an argument that parsed without error, so a bad
                // argument is parsed again each time it is met.
                if (m_argumentEnds && m_error.isEmpty())
                    m_argumentEnds->insert(argumentStart, m_pos);
            }
            const QString argument = m_text.mid(argumentStart, m_pos - argumentStart);
            expect(QLatin1Char(','));
            const QString band = bandArgument();
            expect(QLatin1Char(')'));
            return aggregate(band, argument, knownEnd > argumentStart);
        }
        // COUNT(band) is the number of rows in the band's list.
        if (lower == QLatin1String("count")) {
            const QString band = bandArgument();
            expect(QLatin1Char(')'));
            const ReportScope::Rows* rows = aggregateRows(band);
            return rows ? number(Currency::fromUnits(rows->rows.size())) : QVariant();
        }
        fail(QStringLiteral("işlev tanınmıyor: \"%1\"").arg(quotedPiece(name)));
        return {};
    }

    QString bandArgument()
    {
        skipBlanks();
        const QString band = identifier();
        if (band.isEmpty())
            fail(QStringLiteral("bant adı bekleniyor"));
        skipBlanks();
        return band;
    }

    // Bands are looked up in lower case. With no scope, or after an error, there are no rows,
    // which also keeps aggregate from reading a null scope.
    const ReportScope::Rows* aggregateRows(const QString& band)
    {
        if (!m_scope || !m_error.isEmpty())
            return nullptr;
        const auto it = m_scope->aggregates.constFind(band.toLower());
        if (it == m_scope->aggregates.cend()) {
            fail(QStringLiteral("veri bandı yok: \"%1\"").arg(quotedPiece(band)));
            return nullptr;
        }
        return &it.value();
    }

    // unchecked: the argument was not evaluated at the current row yet (its check was skipped), which the check
    // does, failing where the row's value fails.
    QVariant aggregate(const QString& band, const QString& argument, bool unchecked)
    {
        const ReportScope::Rows* rows = aggregateRows(band);
        if (!rows || !spend(reportAggregateWork + argument.size() * reportExpressionLetterWork))
            return {};
        // A copy in which only the summed data set's current row changes per row; other data sets
        // keep the rows they have here.
        ReportScope rowScope = *m_scope;
        ReportSumCache* sums = m_scope->sums.get();
        const QString context = sums ? contextOf(argument, *rows) : QString();
        QHash<int, QVariant>* known = sums ? &sums->valuesFor(context) : nullptr;
        // When the argument's parse was skipped, it is evaluated once at the current row, so an
        // error that row would raise still fails this expression. The value is cached.
        if (unchecked && known) {
            const int current = m_scope->currentRows.value(rows->dataSet.toLower(), 0);
            if (!known->contains(current)) {
                Parser check(argument, m_scope);
                const QVariant value = check.parse();
                sumRowsEvaluated.fetch_add(1, std::memory_order_relaxed);
                if (!check.error().isEmpty()) {
                    fail(check.error());
                    return {};
                }
                known->insert(current, value);
                sums->added();
            }
        }
        // A sum over a list of rows is made once for that list (the whole list, a group), then read.
        if (sums && rows->id >= 0) {
            if (const QVariant* total = sums->total(context, rows->id))
                return *total;
        }
        Currency total;
        // The stop request is asked every 4096 rows: over 10000 rows it is asked at rows 4096 and
        // 8192.
        constexpr qsizetype AskEveryRows = 4096;
        qsizetype visited = 0;
        for (int row : rows->rows) {
            aggregateRowsVisited.fetch_add(1, std::memory_order_relaxed);
            if (!spend(reportAggregateRowWork))
                return {};
            if (++visited % AskEveryRows == 0 && m_scope->keepGoing && !m_scope->keepGoing()) {
                fail(QStringLiteral("Rapor durduruldu."));
                return {};
            }
            QVariant value;
            // A default iterator when there is no cache; it is only compared when known is set.
            const auto found = known ? known->constFind(row) : QHash<int, QVariant>::const_iterator();
            if (known && found != known->cend()) {
                value = found.value();
            } else {
                // The row is set under the data set's lower-case name, the same key column() reads
                // the current row by.
                rowScope.currentRows.insert(rows->dataSet.toLower(), row);
                Parser inner(argument, &rowScope);
                value = inner.parse();
                sumRowsEvaluated.fetch_add(1, std::memory_order_relaxed);
                if (!inner.error().isEmpty()) {
                    fail(inner.error());
                    return {};
                }
                if (known) {
                    known->insert(row, value);
                    sums->added();
                }
            }
            try {
                total += reportNumber(value);
            } catch (const CurrencyOverflow&) {
                return tooLarge();
            }
        }
        // A total is stored only after every row was added, so a sum that stopped or failed leaves
        // nothing cached.
        if (sums && rows->id >= 0)
            sums->setTotal(context, rows->id, number(total));
        return number(total);
    }

    // What a row's value of SUM's argument depends on besides the row: the argument and the data set it runs over,
    // the rows of the other data sets, and the page and line number or the counts where the argument names them.
    QString contextOf(const QString& argument, const ReportScope::Rows& rows) const
    {
        // For example, "ds.Price*2" over data set "ds" with current rows ds=3 and other=1 gives
        // the argument, "ds" and "other=1" joined by the separator. The summed set's own row is
        // left out, because every row sets its own.
        const QString sumSet = rows.dataSet.toLower();
        // Looked for case-blind only where the argument can hold them at all: a call has "(", a number name "#".
        const bool calls = argument.contains(QLatin1Char('('));
        const bool numbers = argument.contains(QLatin1Char('#'));
        QString context = argument + QChar(0x1f) + sumSet;
        QStringList others;
        for (auto it = m_scope->currentRows.cbegin(); it != m_scope->currentRows.cend(); ++it) {
            if (it.key() != sumSet)
                others.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
        }
        if (calls && argument.contains(QLatin1String("count"), Qt::CaseInsensitive)) {
            for (auto it = m_scope->aggregates.cbegin(); it != m_scope->aggregates.cend(); ++it)
                others.append(QStringLiteral("%1#%2").arg(it.key()).arg(it.value().rows.size()));
        }
        // Sorted so that the order of hash iteration cannot give one context two different keys.
        others.sort();
        context += QChar(0x1f) + others.join(QChar(0x1f));
        if (numbers && argument.contains(QLatin1String("page#"), Qt::CaseInsensitive))
            context += QChar(0x1f) + QStringLiteral("page=%1").arg(m_scope->page);
        if (numbers && argument.contains(QLatin1String("line#"), Qt::CaseInsensitive))
            context += QChar(0x1f) + QStringLiteral("line=%1").arg(m_scope->line);
        return context;
    }

    // Money arithmetic throws beyond its range; here that is the expression's own fault, said as such.
    QVariant arithmetic(const QVariant& left, QChar op, const QVariant& right)
    {
        try {
            return exactArithmetic(left, op, right);
        } catch (const CurrencyOverflow&) {
            return tooLarge();
        }
    }

    QVariant tooLarge()
    {
        fail(QStringLiteral("sonuç, programın hesaplayabileceği en büyük tutarı aşıyor"));
        return {};
    }

    // With no scope, or after an error, there is no value, so a syntax check computes nothing. '+'
    // joins the texts of both sides when either side is non-empty and not numeric, so "'Toplam: '
    // + 5" is text. An empty or null side never forces joining.
    QVariant exactArithmetic(const QVariant& left, QChar op, const QVariant& right)
    {
        if (!m_scope || !m_error.isEmpty())
            return {};
        bool leftNumeric = false;
        bool rightNumeric = false;
        const Currency a = reportNumber(left, &leftNumeric);
        const Currency b = reportNumber(right, &rightNumeric);
        const bool leftEmpty = left.isNull() || left.toString().isEmpty();
        const bool rightEmpty = right.isNull() || right.toString().isEmpty();
        if (op == QLatin1Char('+') && ((!leftNumeric && !leftEmpty) || (!rightNumeric && !rightEmpty)))
            return reportValueText(left, {}) + reportValueText(right, {});
        switch (op.unicode()) {
        case '+':
            return number(a + b);
        case '-':
            return number(a - b);
        case '*':
            return number(a.multipliedBy(b));
        default:
            // Division by zero is an error instead of a value; the other operators can only fail
            // by overflow.
            if (b.isZero()) {
                fail(QStringLiteral("sıfıra bölme"));
                return {};
            }
            return number(a.scaledBy(Currency::Scale, b.raw()));
        }
    }

    // May return an empty name. The callers treat that as missing and report it.
    QString identifier()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('#'))
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    // Does nothing after an earlier error, so only the first problem is reported.
    void expect(QChar c)
    {
        skipBlanks();
        if (!m_error.isEmpty())
            return;
        if (m_pos >= m_text.size() || m_text.at(m_pos) != c) {
            fail(QStringLiteral("\"%1\" bekleniyor").arg(c));
            return;
        }
        ++m_pos;
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // The first message is kept. Moving to the end of the text stops every loop and makes later
    // checks fail quietly.
    void fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        m_pos = m_text.size();
    }

    // Spends on the layout's meter; once it is spent the expression stops (the layout says why).
    bool spend(qint64 units)
    {
        if (!m_scope || !m_scope->meter || m_scope->meter->spend(units))
            return true;
        fail(QStringLiteral("iş sınırı aşıldı"));
        return false;
    }

    const QString& m_text;
    const ReportScope* m_scope;
    // Fetched lazily from the cache by the first SUM that has one.
    std::shared_ptr<ReportSumCache::Ends> m_argumentEnds;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_inSum = false;
    QString m_error;
};

// The problem is wrapped with the expression in the form the user wrote it, inside its brackets.
QString describe(const QString& expression, const QString& problem)
{
    return QStringLiteral("Şablondaki bir ifade hatalı: %1. İfade: \"[%2]\".").arg(problem, quotedPiece(expression));
}

// Calls visit(expression) for every [expression] of a text and collects the literal parts.
template <typename Visit> bool walkText(const QString& text, QString* literalOut, QString* error, Visit visit)
{
    // For "Toplam: [SUM(x, Veri)] TL" the literal parts are "Toplam: " and " TL", and visit gets
    // "SUM(x, Veri)". Inside brackets a ']' between double or single quotes does not close them,
    // so [ds."a]b"] is one expression. An unclosed quote runs to the end of the text and is
    // reported as a missing "]".
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            if (literalOut)
                *literalOut += text.mid(pos);
            break;
        }
        if (literalOut)
            *literalOut += text.mid(pos, open - pos);
        qsizetype close = open + 1;
        QChar quote;
        while (close < text.size()) {
            const QChar c = text.at(close);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char(']')) {
                break;
            }
            ++close;
        }
        if (close >= text.size()) {
            if (error)
                *error = QStringLiteral("Şablondaki bir metinde \"]\" eksik. Metin: \"%1\".").arg(quotedPiece(text));
            return false;
        }
        // A false from visit stops the walk at once, and the literal output holds only what came
        // before.
        if (!visit(text.mid(open + 1, close - open - 1)))
            return false;
        pos = close + 1;
    }
    return true;
}

} // namespace

qint64 reportSumRowsEvaluated()
{
    return sumRowsEvaluated.load(std::memory_order_relaxed);
}

qint64 reportAggregateRowsVisited()
{
    return aggregateRowsVisited.load(std::memory_order_relaxed);
}

// Runs with the given scope; on failure the value is null and the error holds the described
// problem.
QVariant evaluateReportExpression(const QString& expression, const ReportScope& scope, QString* error)
{
    Parser parser(expression, &scope);
    QVariant value = parser.parse();
    if (!parser.error().isEmpty()) {
        if (error)
            *error = describe(expression, parser.error());
        return {};
    }
    return value;
}

// On failure the error is set and the text returned holds only the parts before the failing
// expression.
QString expandReportText(const QString& text, const QString& format, const ReportScope& scope, QString* error)
{
    QString result;
    walkText(text, &result, error, [&](const QString& expression) {
        QString problem;
        const QVariant value = evaluateReportExpression(expression, scope, &problem);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
        result += reportValueText(value, format);
        return true;
    });
    return result;
}

bool reportConditionHolds(const QString& condition, const ReportScope& scope, QString* error)
{
    // An empty or blank condition always holds.
    if (condition.trimmed().isEmpty())
        return true;
    const QVariant value = evaluateReportExpression(condition, scope, error);
    bool numeric = false;
    const Currency n = reportNumber(value, &numeric);
    // A numeric result holds when it is not zero; any other value holds when it has non-empty
    // text.
    if (numeric)
        return !n.isZero();
    return !value.isNull() && !value.toString().isEmpty();
}

bool checkReportText(const QString& text, QString* error)
{
    return walkText(text, nullptr, error, [&](const QString& expression) {
        // With a null scope only the syntax is checked; data set, variable and band names are not
        // looked up.
        Parser parser(expression, nullptr);
        parser.parse();
        if (parser.error().isEmpty())
            return true;
        if (error)
            *error = describe(expression, parser.error());
        return false;
    });
}

} // namespace karven

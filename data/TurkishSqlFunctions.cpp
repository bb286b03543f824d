#include "data/TurkishSqlFunctions.h"

#include "data/LikeMatch.h"
#include "platform/TurkishText.h"

#include <QString>

#include <sqlite3.h>

namespace karven {

namespace {

QString textArgument(sqlite3_value* value)
{
    const void* data = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar*>(data), bytes / 2);
}

// like(pattern, text[, escape]): what "text LIKE pattern [ESCAPE e]" calls. The compiled pattern is kept with
// the statement for as long as its pattern stays the same (SQLite's auxiliary data), so each row only folds its
// own text.
void turkishLike(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const auto* kept = static_cast<const sqltext::LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (argc == 3 && kept && !sqlite3_get_auxdata(context, 2))
        kept = nullptr; // the escape is no longer the one the pattern was compiled with
    const void* data = sqlite3_value_text16(argv[1]);
    const QStringView text(static_cast<const QChar*>(data), sqlite3_value_bytes16(argv[1]) / 2);
    if (kept) {
        sqlite3_result_int(context, kept->matches(text) ? 1 : 0);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = textArgument(argv[2]).toStdU32String();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    auto* pattern = new sqltext::LikePattern(textArgument(argv[0]), escape);
    sqlite3_result_int(context, pattern->matches(text) ? 1 : 0);
    // SQLite may drop the data at once; the pattern is not used after this.
    if (argc == 3)
        sqlite3_set_auxdata(context, 2, reinterpret_cast<void*>(1), nullptr);
    sqlite3_set_auxdata(context, 0, pattern, [](void* p) { delete static_cast<sqltext::LikePattern*>(p); });
}

int turkishCollation(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return turkishCompare(QString::fromRawData(static_cast<const QChar*>(a), aBytes / 2),
                          QString::fromRawData(static_cast<const QChar*>(b), bBytes / 2));
}

} // namespace

bool registerTurkishText(sqlite3* handle)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, turkishLike, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, turkishLike, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_collation_v2(handle, "TURKCE", SQLITE_UTF16, nullptr, turkishCollation, nullptr) == SQLITE_OK;
}

} // namespace karven

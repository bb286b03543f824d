/*
 * Runs the period check as three early returns in a fixed order; a passing period gets a default
 * result with an empty message and no picker.
 */
#include "customers/logic/DateRangeCheck.h"

namespace karven {

DateRangeProblem checkDateRange(const QDate& start, const QDate& end, const QDate& today)
{
    using Picker = DateRangeProblem::Picker;
    if (start > today)
        return {QStringLiteral("Başlangıç Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz."),
                Picker::Start};
    if (end > today)
        return {QStringLiteral("Bitiş Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz ."),
                Picker::End};
    // A reversed period puts the focus on the end picker, not the start picker.
    if (start > end)
        return {QStringLiteral("Başlangıç Tarihi Bitiş tarihinden sonra olamaz. Lütfen düzeltip tekrar deneyiniz ."),
                Picker::End};
    return {};
}

} // namespace karven

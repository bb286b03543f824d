#pragma once

#include <QtGlobal>

#include <limits>
#include <utility>
#include <vector>

namespace karven {

// Units of work counted against a budget. A job that must answer in bounded time whatever input it is handed (a
// report's layout) makes one and hands it to every step that spends; a step spends as it works and stops once spend
// answers false. Counting units rather than time gives the same answer on every machine, whatever ran before.
// Work is booked to an account too (0 until another is chosen), so that a refusal can name what spent most.
class WorkMeter
{
public:
    explicit WorkMeter(qint64 budget = std::numeric_limits<qint64>::max()) : m_budget(budget) {}

    // False once the budget is spent, by this spending or an earlier one.
    bool spend(qint64 units)
    {
        m_used = add(m_used, units);
        qint64& booked = m_accounts[m_account];
        booked = add(booked, units);
        return m_used <= m_budget;
    }
    bool exhausted() const { return m_used > m_budget; }
    qint64 used() const { return m_used; }
    qint64 budget() const { return m_budget; }

    // Books what is spent from now on to account; gives the account booked before.
    int book(int account)
    {
        if (account < 0)
            account = 0;
        if (std::size_t(account) >= m_accounts.size())
            m_accounts.resize(std::size_t(account) + 1, 0);
        return std::exchange(m_account, account);
    }
    qint64 spentOn(int account) const
    {
        return account >= 0 && std::size_t(account) < m_accounts.size() ? m_accounts[std::size_t(account)] : 0;
    }
    int accounts() const { return int(m_accounts.size()); }

private:
    static qint64 add(qint64 a, qint64 b)
    {
        return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
    }

    qint64 m_budget;
    qint64 m_used = 0;
    std::vector<qint64> m_accounts = std::vector<qint64>(1, 0);
    int m_account = 0;
};

// Books a meter's spending to an account while it lives; the account before comes back after it. A null meter books
// nothing.
class WorkBooking
{
public:
    WorkBooking(WorkMeter* meter, int account) : m_meter(meter), m_before(meter ? meter->book(account) : 0) {}
    ~WorkBooking()
    {
        if (m_meter)
            m_meter->book(m_before);
    }
    WorkBooking(const WorkBooking&) = delete;
    WorkBooking& operator=(const WorkBooking&) = delete;

private:
    WorkMeter* m_meter;
    int m_before;
};

} // namespace karven

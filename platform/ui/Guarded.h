#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace karven {

// Runs a handler so that no exception reaches Qt's event loop: an unexpected error ends the handler,
// is shown in a Turkish error box titled "KARVEN" and the program goes on.
void guarded(const std::function<void()>& body);

// The error box text for an exception's message ("Beklenmeyen bir hata oluştu: ...").
QString unexpectedErrorText(const QString& detail);

namespace detail {

// Callable with the leading arguments of a signal, as Qt asks of a slot; the call runs guarded.
template <typename F> struct GuardedSlot
{
    F function;

    template <typename... Args>
    auto operator()(Args&&... args) -> decltype(std::invoke(std::declval<F&>(), std::forward<Args>(args)...), void())
    {
        guarded([&] { std::invoke(function, std::forward<Args>(args)...); });
    }
};

} // namespace detail

// QObject::connect with the slot run through guarded(). The slot may take fewer arguments than the signal.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, Slot&& slot,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, detail::GuardedSlot<std::decay_t<Slot>>{std::forward<Slot>(slot)},
                            type);
}

} // namespace karven

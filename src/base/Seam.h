#pragma once
// A replaceable handler where the program meets a person or the outside (message boxes, the
// folder chooser, the clipboard, the clock, pickers). The program calls the installed handler,
// or its own default when none is installed; tests and tools install one that answers instead.
//
//   Seam<QString(QWidget*)>& MeterPickerSeam();            // declared next to the real thing
//   if (MeterPickerSeam()) return MeterPickerSeam()(parent);
//
//   ScopedSeam picker(MeterPickerSeam(), [](QWidget*) { return QString("000000000000001"); });
//   ...                                                    // the previous handler is back at scope end

#include <functional>
#include <mutex>
#include <utility>

template <typename Signature>
class Seam {
public:
    using Handler = std::function<Signature>;

    // Installs `handler` (empty: back to the default) and returns the one it replaces.
    Handler install(Handler handler)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Handler previous = std::move(m_handler);
        m_handler = std::move(handler);
        return previous;
    }
    explicit operator bool() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return bool(m_handler);
    }
    // Calls a copy of the handler outside the lock, so that a handler may install another one
    // and a test may swap the clock while the server's worker threads read it.
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return current()(std::forward<Args>(args)...);
    }
    Handler current() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handler;
    }

private:
    mutable std::mutex m_mutex;
    Handler m_handler;
};

// Installs a handler for the life of a scope and puts the previous one back.
template <typename Signature>
class [[nodiscard]] ScopedSeam {
public:
    ScopedSeam(Seam<Signature>& seam, typename Seam<Signature>::Handler handler)
        : m_seam(seam), m_previous(seam.install(std::move(handler)))
    {
    }
    ~ScopedSeam() { m_seam.install(std::move(m_previous)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Seam<Signature>& m_seam;
    typename Seam<Signature>::Handler m_previous;
};

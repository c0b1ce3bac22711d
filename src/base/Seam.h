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
#include <utility>

template <typename Signature>
class Seam {
public:
    using Handler = std::function<Signature>;

    // Installs `handler` (empty: back to the default) and returns the one it replaces.
    Handler install(Handler handler)
    {
        Handler previous = std::move(m_handler);
        m_handler = std::move(handler);
        return previous;
    }
    explicit operator bool() const { return bool(m_handler); }
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return m_handler(std::forward<Args>(args)...);
    }

private:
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

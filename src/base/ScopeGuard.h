#pragma once
// Runs a step when the scope ends, however it ends (return or exception): the "always" steps of
// a refresh, the end of a wait, a reopened cursor.
//
//   ScopeGuard always([&] { grid->endUpdate(); });
//   ...                                   // may throw
//   always.dismiss();                     // when the step must not run after all

#include <utility>

template <typename Step>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Step step) : m_step(std::move(step)) {}
    ScopeGuard(ScopeGuard&& other) noexcept : m_step(std::move(other.m_step)), m_active(other.m_active)
    {
        other.m_active = false;
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ScopeGuard& operator=(ScopeGuard&&) = delete;
    ~ScopeGuard()
    {
        if (m_active)
            m_step();
    }
    void dismiss() { m_active = false; }

private:
    Step m_step;
    bool m_active = true;
};

/*
 * Runs the start-up steps one after another and keeps the books on them. run() hands each step to
 * runStep, which checks its needs, calls its body and turns an exception into a recorded failure;
 * the returned Flow then decides whether the loop goes on, pauses or ends. Add the steps before
 * calling run().
 */
#include "shell/StartupSequence.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace {
// The classic numbers of the failures a C++ routine can raise.
constexpr int kSubscriptOutOfRange = 9;
constexpr int kInvalidCall = 5;
} // namespace

void StartupSequence::add(Step step)
{
    m_steps.push_back(std::move(step));
}

StartupSequence::Flow StartupSequence::runStep(const Step& step)
{
    for (const QString& need : step.needs) {
        if (m_missing.contains(need)) {
            m_skipped << step.name;
            for (const QString& p : step.provides)
                if (!m_missing.contains(p))
                    m_missing << p;
            return Flow::Next;
        }
    }
    // The failure is only noted inside the try block and reported after it, so an exception from
    // onFailure itself is not caught here.
    std::optional<StepFailure> failure;
    Flow flow = Flow::Next;
    try {
        if (step.body)
            flow = step.body();
    } catch (const StepFailure& f) {
        // Must come before the std::exception handler, which would otherwise take
        // std::out_of_range too and report 5 instead of 9.
        failure = f;
    } catch (const std::out_of_range&) {
        failure = StepFailure {kSubscriptOutOfRange, QStringLiteral("Subscript out of range")};
    } catch (const std::exception& e) {
        failure = StepFailure {kInvalidCall, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        failure = StepFailure {kInvalidCall, QStringLiteral("Invalid procedure call or argument")};
    }
    if (failure) {
        m_failed << step.name;
        for (const QString& p : step.provides)
            if (!m_missing.contains(p))
                m_missing << p;
        if (onFailure)
            onFailure(step.name, *failure);
        return Flow::Next;
    }
    m_ran << step.name;
    return flow;
}

void StartupSequence::run()
{
    if (m_running || m_stopped || m_suspended)
        return;
    m_running = true;
    while (m_next < m_steps.size()) {
        // m_next moves on before the step runs, so resume() starts with the following step and
        // does not repeat the suspended one.
        const Flow flow = runStep(m_steps[m_next++]);
        // Checked before the returned flow, so a step that asks to suspend after stop() does not
        // leave the sequence marked suspended.
        if (m_stopped) {
            // Stopped by stop() while the step ran.
            m_running = false;
            return;
        }
        if (flow == Flow::Suspend) {
            m_suspended = true;
            m_running = false;
            return;
        }
        if (flow == Flow::Stop) {
            m_stopped = true;
            m_running = false;
            return;
        }
    }
    m_running = false;
    if (!m_finishReported) {
        // Set before the call, so a run() made from onFinished does not report the finish again.
        m_finishReported = true;
        if (onFinished)
            onFinished();
    }
}

void StartupSequence::stop()
{
    m_stopped = true;
}

void StartupSequence::resume()
{
    if (!m_suspended || m_stopped)
        return;
    // Cleared first, because run() returns at once while it is set.
    m_suspended = false;
    run();
}

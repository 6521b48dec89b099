#pragma once
// The start-up sequence as a table of named steps run in order on the GUI
// thread. A step may stop and wait for the operator (the disclaimer) and be
// resumed from a callback, so no step ever runs a nested event loop.
//
// A step that fails (throws) does not end the sequence: its failure is
// reported once, what it provides is marked missing, and every later step
// that needs something missing is skipped (and its own provisions go missing
// too). Steps that need nothing of the failed one still run, so the program
// never goes on with half-set folder variables or an unopened port behind a
// step that simply did not run.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A failure a step reports: the classic error number and its description.
struct StepFailure {
    int number = 0;
    QString description;
};

class StartupSequence {
public:
    enum class Flow {
        Next,    // go on with the next step
        Suspend, // wait: resume() continues with the next step
        Stop,    // end the sequence here (the process is ending)
    };
    struct Step {
        QString name;
        // What must have been provided by earlier steps for this one to run.
        QStringList needs;
        // What this step provides when it succeeds.
        QStringList provides;
        std::function<Flow()> body;
    };

    void add(Step step);
    // Runs from the current step on until a step suspends or stops, or the
    // table ends. Re-entry (a body calling run) is ignored.
    void run();
    // Continues after a step that suspended; ignored otherwise.
    void resume();
    // Ends the sequence where it stands, as a step returning Stop does: the
    // process is ending. A step under way (one whose box is open) finishes,
    // and no later step runs; a suspended sequence is never resumed.
    void stop();

    bool isSuspended() const { return m_suspended; }
    bool isStopped() const { return m_stopped; }
    // A step is under way: its caller is still on the stack.
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_next >= m_steps.size() && !m_suspended; }

    // A failure, with the name of the failed step. Unset: nothing reported.
    std::function<void(const QString& step, const StepFailure& failure)> onFailure;
    // Runs once when the last step has run (not after Stop).
    std::function<void()> onFinished;

    // What happened so far, by step name.
    const QStringList& ranSteps() const { return m_ran; }
    const QStringList& failedSteps() const { return m_failed; }
    const QStringList& skippedSteps() const { return m_skipped; }
    // Provisions a failed or skipped step left missing.
    const QStringList& missing() const { return m_missing; }

private:
    // Runs one step under its guard; returns how to go on.
    Flow runStep(const Step& step);

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_running = false;
    bool m_suspended = false;
    bool m_stopped = false;
    bool m_finishReported = false;
    QStringList m_ran;
    QStringList m_failed;
    QStringList m_skipped;
    QStringList m_missing;
};

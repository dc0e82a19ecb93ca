#pragma once
#include <functional>

// The state every document editor keeps besides its data: changes are
// tracked only once its load has finished; unsaved changes enable Save and
// disable Print, Preview, the payment box's command and E-mail (so outputs
// always work on the stored document); the totals run only while their
// guard is open, which they close while they run.
class EditorState {
public:
    bool loaded() const { return m_loaded; }
    void setLoaded(bool on) { m_loaded = on; }

    bool dirty() const { return m_dirty; }
    // Save enabled when dirty; the outputs when clean. The widget follows.
    void setDirty(bool dirty);
    void setOnDirtyChanged(std::function<void(bool dirty)> fn) { m_onDirty = std::move(fn); }
    bool saveEnabled() const { return m_dirty; }
    bool outputsEnabled() const { return !m_dirty; }
    // A change of a box or check box: marks dirty only once loaded.
    void changed()
    {
        if (m_loaded)
            setDirty(true);
    }

    bool calcOn() const { return m_calcOn; }
    void setCalcOn(bool on) { m_calcOn = on; }

    // Closes the totals guard for one run; a run that finds it closed does
    // nothing (a box change it causes must not start it again). The guard
    // opens again when the run ends, also after a failure.
    class TotalsRun {
    public:
        explicit TotalsRun(EditorState& state)
            : m_state(state)
            , m_active(state.m_calcOn)
        {
            state.m_calcOn = false;
        }
        ~TotalsRun()
        {
            if (m_active)
                m_state.m_calcOn = true;
        }
        TotalsRun(const TotalsRun&) = delete;
        TotalsRun& operator=(const TotalsRun&) = delete;
        bool active() const { return m_active; }

    private:
        EditorState& m_state;
        bool m_active;
    };

private:
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_calcOn = false;
    std::function<void(bool)> m_onDirty;
};

#pragma once
#include <functional>

struct Session;

// The program's wiring, made in one place: the windows, pages and editors the
// subsystems bring, the page producers of the previews, and the ports the
// lower layers ask through (printer, preview, e-mail, the editors'
// services). Each member fills its slots of the process as it is made, in the
// order declared below, and gives back what they held as it goes, in the
// reverse order. main() makes one for the program's run; a test that reaches
// the real windows makes a fresh one and finds the slots as they were after it.
class ProgramWiring {
public:
    explicit ProgramWiring(Session& session);
    ProgramWiring(const ProgramWiring&) = delete;
    ProgramWiring& operator=(const ProgramWiring&) = delete;

    // One slot, or one family of slots: `fill` fills them and gives what
    // puts them back, run when the member goes.
    class Wired {
    public:
        explicit Wired(const std::function<std::function<void()>()>& fill);
        ~Wired();
        Wired(const Wired&) = delete;
        Wired& operator=(const Wired&) = delete;

    private:
        std::function<void()> m_giveBack;
    };

private:
    // What is asked for first: every window request, main page and editor,
    // with the lists' saved criteria and the date boxes' calendar.
    Wired m_windows;
    Wired m_savedFilter;
    Wired m_datePicker;
    // The layouts and the template renderer the previews lay pages out with.
    Wired m_pageProducers;
    // The ports open the windows above and print what the producers lay
    // out, so they come after them and go before them.
    Wired m_printer;
    Wired m_previewWindow;
    Wired m_pageSetupPanel;
    // The editors pick cards and documents through the lists' pickers.
    Wired m_editorServices;
    Wired m_previewMail;
    Wired m_mailForm;
};

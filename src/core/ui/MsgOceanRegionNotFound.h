#pragma once
// Notice shown (not modal) when a message is to be sent before the transceiver
// has reported an ocean region.
#include <QDialog>

class MsgOceanRegionNotFound : public QDialog {
    Q_OBJECT
public:
    // The one notice, loaded hidden on first use; callers show() it.
    static MsgOceanRegionNotFound* form();
    static bool isLoaded();
    static void unload();

    explicit MsgOceanRegionNotFound(QWidget* parent = nullptr);
    ~MsgOceanRegionNotFound() override;

    // OK (also Enter and Esc): hides and unloads the notice.
    void OKButton_Click();

protected:
    void reject() override;
};

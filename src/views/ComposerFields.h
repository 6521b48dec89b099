#pragma once
// What the send dialog and the Send command ask of the composer: its rows,
// its text and, after a complete send, emptying it. The composer installs it
// (core/Seam.h); uninstalled, the composer is empty.
#include "core/Seam.h"

#include <QString>

class ComposerFields {
public:
    virtual ~ComposerFields() = default;
    virtual QString to() const { return QString(); }
    virtual QString cc() const { return QString(); }
    virtual QString bcc() const { return QString(); }
    virtual QString subject() const { return QString(); }
    virtual QString editorText() const { return QString(); }
    // The main window's status field as the link last wrote it.
    virtual QString mobileStatusText() const { return QString(); }
    // Empties the To, Cc, Bcc and Subject rows and the editor.
    virtual void clear() {}
};

#pragma once
// The checks of an address-book entry's name and number, shared by the
// address card (which shows their messages) and remote configuration (which
// only logs them). With `show` set a refusal reaches the operator; without it
// nothing is shown and the reason goes into *message (the e-mail check gives
// none).
#include <QString>

namespace UsefullRoutines {

// Any name that is not empty. Show: "The name field can not be empty."
// through the deferred queue, title "Name failure".
bool ValidateName(const QString& text, bool show, QString* message = nullptr);
// A text holding "." and "@". Show: the operator is asked whether to keep it
// all the same (Yes accepts).
bool ValidateEmailAddress(const QString& text, bool show, QString* message = nullptr);
// Twelve characters beginning "5804", "5814", "5824", "5834" or "5844".
bool ValidateInmCAddress(const QString& text, bool show, QString* message = nullptr);
// At most five characters, the empty text included.
bool ValidateDnidAddress(const QString& text, bool show, QString* message = nullptr);
// Always true.
bool ValidateAnyAddress(const QString& text, bool show, QString* message = nullptr);

inline const QString kNameEmptyText = QStringLiteral("The name field can not be empty.");
inline const QString kInmCLengthText = QStringLiteral(
    "Inm-C addresses needs to be a 12 digits No., 3 digit for Ocean Region & 9 digit for the Mobile No.");
inline const QString kInmCStartText = QStringLiteral("Inm-C addresses must start with the ocean region "
                                                     "(581,582,583,584 or 580 for any ocean) and a '4' in "
                                                     "Mobile Number.");
inline const QString kDnidLengthText = QStringLiteral("DNID Numbers can max. be a 5 digit No.");

} // namespace UsefullRoutines

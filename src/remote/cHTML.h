#pragma once
// The sent-items list as the forms server renders it, for a caller that has
// the index rows already; one renderer, the sent items' own.
#include <QString>

namespace MailboxPages {
class IndexTable;
}

class cHTML {
public:
    static QString BuildOutBoxTable(const MailboxPages::IndexTable& table);
};

#pragma once
// Product name, version and the fixed vocabularies.
#include <QString>

namespace Definitions {
// "Kestrova": the application name of the registry settings and of captions.
extern QString gProductName;
}

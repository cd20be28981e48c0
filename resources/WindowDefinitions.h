#pragma once
// The program's two windows, described as data.
#include "platform/skinkit/WindowDefinition.h"

namespace resources {

const skinkit::WindowDefinition& TipWindowDefinition();
const skinkit::WindowDefinition& MainWindowDefinition();

// The about page's contact address (copied by its author label) and web address (opened by
// its link label, which shows it).
extern const char kAboutContactText[];
extern const char kAboutWebAddress[];

}  // namespace resources

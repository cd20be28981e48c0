#pragma once
// The program's two windows, described as data.
#include "platform/skinkit/WindowDefinition.h"

namespace resources {

const skinkit::WindowDefinition& TipWindowDefinition();
const skinkit::WindowDefinition& MainWindowDefinition();

}  // namespace resources

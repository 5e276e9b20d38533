// The VCL "Classes" unit: streams, string lists and the component tree.
#pragma once

#include "platform/vcl/System.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/StringList.h"
#if __has_include("platform/vcl/Component.h")
#include "platform/vcl/Component.h"
#endif

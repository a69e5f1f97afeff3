/*
 * Answers at compile time whether the build targets a phone, from platform macros.
 */
#include "platform/ui/ScreenSettings.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace wf {

bool ScreenSettings::IsHandheld() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

}  // namespace wf

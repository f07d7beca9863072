/*
 * Registers the messaging window classes with Screens, one call for each, so that they can be
 * opened by name; a new messaging window needs its own line here.
 */
#include "messaging/MessagingScreens.h"

#include "common/Screens.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmSMSLog.h"
#include "messaging/frmSMSTemplate.h"
#include "messaging/frmVideos.h"
#include "messaging/frmWhatsapp.h"
#include "messaging/frmYoutubeVideo.h"

namespace vantrel {

void registerMessagingScreens() {
    Screens::registerScreen<frmSMSTemplate>();
    Screens::registerScreen<frmSMSLog>();
    Screens::registerScreen<frmWhatsapp>();
    Screens::registerScreen<frmVideos>();
    Screens::registerScreen<frmYoutubeVideo>();
    Screens::registerScreen<frmFeedbackRating>();
}

} // namespace vantrel

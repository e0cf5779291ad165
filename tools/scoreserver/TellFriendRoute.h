// The tell-a-friend endpoint (the check that names the server taking the
// form, and the form itself, whose recipients are stored) and the e-mail
// capture endpoint (the address a player gave, stored).
#pragma once

class CScoreServer;

#define TELLFRIEND_PATH "/ZepTellAFriendServer/ZepTellAFriendServer"
#define EMAILCAPTURE_PATH "/ZepEmailServer/ZepEmailServer"

void TellFriend_AddRoutes(CScoreServer& server);

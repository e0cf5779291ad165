// The usage-data endpoint: stores each data group the game's collector posts.
#pragma once

class CScoreServer;

void DataCollector_AddRoute(CScoreServer& server);

#include "src/logic/BaseEpisod.h"

CBaseEpisod::CBaseEpisod() = default;
CBaseEpisod::~CBaseEpisod() = default;

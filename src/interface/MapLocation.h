#pragma once
// One location of the map: its names, where it sits in the story, how it stands for the current
// player (recomputed at every opening), its neighbours for the route search and its own models.

#include <string>
#include <vector>

namespace qelgame
{
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame
namespace ParticleEngine
{
class CParticleEffect;
}

struct SMapNeighbour
{
    std::wstring name;
    // The exit in this location's scene that leads there.
    std::wstring portal;
};

struct SMapLocation
{
    std::wstring name;
    // Table "k_map", key name; only for locations drawn on the map.
    std::wstring displayName;
    // "Data\Level\" + name + ".xml", compared exactly with the episode's scene paths.
    std::wstring levelPath;
    std::wstring modelName;
    std::wstring openAction;
    int visited = 0;
    int hasActions = 0;
    int current = 0;
    int available = 0;
    int bonus = 0;
    int hasMorphs = 0;
    int inMap = 1;
    // For a location not drawn: the location that stands for it.
    std::wstring parentBack;
    std::vector<SMapNeighbour> neighbours;

    // Working values of the route search; routeParent is a location index, -1 none.
    int routeParent = -1;
    float routeCost = 0.0f;
    float routeLength = 0.0f;
    float routeEstimate = 0.0f;

    // Owned by the map.
    qelgame::CTriangleObject3D* hitModel = nullptr;
    qelgame::CStaticObject3D* vizModel = nullptr;
    ParticleEngine::CParticleEffect* actionEffect = nullptr;
    // The hover highlight, -1..1.01.
    float glow = -1.0f;
};

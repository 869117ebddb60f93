/*
 * Shares the id texts between callers, since PoolManager::get registers a misspelt id as a new
 * pool with default limits.
 */
#pragma once
// Pool ids of the PoolManager.
struct PoolId {
    static constexpr const char* Hero = "hero";
    static constexpr const char* Weapon = "weapon";
    static constexpr const char* Skill = "skill";
    static constexpr const char* Monster = "monster";
    static constexpr const char* Bullet = "bullet";
    static constexpr const char* BulletLink = "bulletlink";
    static constexpr const char* DropItem = "dropitem";
};

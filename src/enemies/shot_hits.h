#pragma once
// What every enemy, enemy shot and boss does when a player's shot touches it,
// kept in one place so the rules of a hit cannot drift apart between them.
#include <string>

#include "platform/core/engine.h"

// The explosion and its sound where `target` stands, the target's flash and a
// spark where the shot met it; returns the damage the shot with this tag deals.
int takePlayerShot(sv::GameObject& target, const sv::GameObject& shot, const std::string& tag);

// A shot whose target survived is used up: the beam stops, any other shot is destroyed.
void useUpPlayerShot(sv::GameObject& shot, const std::string& tag);

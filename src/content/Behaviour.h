#pragma once

#include "foundation/ResourcePaths.h"
#include "content/ContentReport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The five things a piece can weigh when it scores a cell it could go to.
enum class FactorKind : int32_t {
	EnemyCover = 0,
	EnemyValue = 1,
	FriendCover = 2,
	OwnValue = 3,
	DestinationDistance = 4
};

struct BehaviourFactor {
	FactorKind kind = FactorKind::EnemyCover;
	int32_t weight = 0;
};

// A Behaviour is how a piece chooses among the cells it can reach: a named
// list of weighted factors, read from a behaviour file. A kind may come more
// than once; every occurrence counts.
class Behaviour {
public:
	std::string name;
	std::vector<BehaviourFactor> factors;
};

// Behaviours keep their addresses for the whole match: piece types point to
// them.
using BehaviourList = std::vector<std::unique_ptr<Behaviour>>;

// The factor a behaviour file's key names. A key that is none of the five
// counts as enemy_cover; known tells the data checker which it was.
FactorKind factorKindForKey(const std::string &key, bool *known = nullptr);
const char *factorKey(FactorKind kind);

// Reads "AI/behaviours" under the resources folder and every behaviour file
// it names, in list order.
std::unique_ptr<BehaviourList> loadBehaviours(ContentReport *report = nullptr,
	const std::string &resourcesDir = ResourcePaths::resourcesDir);
std::unique_ptr<Behaviour> readBehaviour(const std::string &path, ContentReport *report = nullptr);

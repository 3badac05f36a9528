/*
 * Gives both sides one entry per type in chess set order, since of() finds an entry by its type's
 * index.
 */
#include "match/SideSettings.h"

SideSettings::SideSettings(const ChessSet &chessSet, const BehaviourList &behaviours)
{
	const Behaviour *defaultBehaviour = behaviours.size() >= 2 ? behaviours[1].get() : nullptr;
	for(std::vector<TypeSettings> &side : sides)
		for(const std::unique_ptr<PieceType> &type : chessSet)
		{
			TypeSettings settings;
			settings.energyRate = type->energyPerTurn;
			settings.behaviour = defaultBehaviour;
			side.push_back(settings);
		}
}

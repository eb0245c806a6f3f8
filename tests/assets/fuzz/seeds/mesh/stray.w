Mesh Mesh name VCount 3 FCount 1 VList 0 0 0 1.5e1 0 0 0 -.5 0 NList 0 0 0 0 0 5 0 3 4 FList x 7 3 0 0.5 0.25 1 1 1 2 0 0

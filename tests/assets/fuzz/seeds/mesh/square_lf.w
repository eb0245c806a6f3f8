1
Mesh
VCount 4
FCount 2
VList
-1 -1 0
1 -1 0
1 1 0
-1 1 0
NList
0 0 2
0 0 1
0 0 1
0 0 1
FList
4 0 0 0 1 1 0 2 1 1 3 0 1
3 0 0 0 2 1 1 3 0 1
